#pragma once
// Qt's key events in the terms of the original window system: virtual-key codes, the held modifiers,
// and the single-byte character a key types.

#include <optional>

class QKeyEvent;

namespace Platform {

enum Modifier : unsigned { NoModifier = 0, ShiftModifier = 1, CtrlModifier = 2, AltModifier = 4 };

// The virtual-key code of a Qt key (Page Up 33 ... Delete 46, '0'..'9', 'A'..'Z', F1..F12 = 112..123),
// or 0 for keys the framework does not name.
int VirtualKeyOf(int qtKey);
unsigned ModifiersOf(const QKeyEvent& event);
// Ctrl+C, with no other modifier: the key that ends a framework program wherever it is pressed.
constexpr bool IsEndKey(int virtualKey, unsigned modifiers)
{
    return virtualKey == 67 && modifiers == CtrlModifier;
}
bool IsEndKey(const QKeyEvent& event);
// The Windows-1252 character that the key types, if any. Decided from the key and the modifiers where
// Qt's text differs between systems: Ctrl with a letter types its control code (Ctrl+A = 1), Enter types 13.
std::optional<unsigned char> TypedCharacter(const QKeyEvent& event);

}  // namespace Platform
