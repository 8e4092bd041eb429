/*
 * Translates a Qt key event into a virtual-key code, a set of modifier bits and the byte it types.
 * The code and the bits are worked out first, and both the end-key test and the typed character
 * are decided from them, with the event's own text as the last resort.
 */
#include "KeyMap.h"

#include "CodePage.h"

#include <QKeyEvent>

namespace Platform {

int VirtualKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    // Qt numbers digits and capital letters by their ASCII codes, which are the virtual-key codes
    // too.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    return 0;
}

unsigned ModifiersOf(const QKeyEvent& event)
{
    // Other flags, such as Meta or the keypad's, are dropped, so they cannot upset the exact
    // comparison in IsEndKey.
    unsigned result = NoModifier;
    const Qt::KeyboardModifiers held = event.modifiers();
    if (held & Qt::ShiftModifier) result |= ShiftModifier;
    if (held & Qt::ControlModifier) result |= CtrlModifier;
    if (held & Qt::AltModifier) result |= AltModifier;
    return result;
}

bool IsEndKey(const QKeyEvent& event)
{
    return IsEndKey(VirtualKeyOf(event.key()), ModifiersOf(event));
}

std::optional<unsigned char> TypedCharacter(const QKeyEvent& event)
{
    const int key = event.key();
    const unsigned modifiers = ModifiersOf(event);
    // Keys that have codes of their own type no character, so that one stroke queues one code (X servers
    // give Delete the text "\x7f").
    const int virtualKey = VirtualKeyOf(key);
    if ((virtualKey >= 33 && virtualKey <= 46) || (virtualKey >= 112 && virtualKey <= 123)) return std::nullopt;
    // VirtualKeyOf gives 0 for these, so the ranges above miss them.
    if (key >= Qt::Key_F13 && key <= Qt::Key_F35) return std::nullopt;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return 13;
    if (key == Qt::Key_Escape) return 27;
    if (key == Qt::Key_Backspace) return 8;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return 9;
    // Ctrl+C gives 67 - 65 + 1 = 3, with or without Shift; with Alt also held, the event's text
    // decides.
    if ((modifiers & CtrlModifier) && !(modifiers & AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<unsigned char>(key - Qt::Key_A + 1);
    }
    const QString text = event.text();
    if (text.isEmpty()) return std::nullopt;
    const std::string bytes = ToWindows1252(text.left(1));
    return static_cast<unsigned char>(bytes[0]);
}

}  // namespace Platform
