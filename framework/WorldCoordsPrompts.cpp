// WorldCoords' numeric prompts: they ask through the input dialog until the answer is a number.
#include "WorldCoords.h"

#include "GraphKernel.h"

#include <QApplication>

namespace WorldCoords {

namespace {

std::function<void()>& BellSound()
{
    static std::function<void()> sound;
    return sound;
}

}  // namespace

void RefuseAnswer()
{
    GraphKernel::WriteText(std::string(1, '\a'));
    if (BellSound()) {
        BellSound()();
    } else {
        QApplication::beep();
    }
}

void SetBellSound(std::function<void()> sound)
{
    BellSound() = std::move(sound);
}

void ReadReal(const std::string& prompt, std::string& text, double& value)
{
    for (;;) {
        GraphKernel::InputString(prompt, text);
        // text keeps what was typed, so the next prompt offers it.
        std::int32_t errorPos = 0;
        GraphKernel::ParseReal(RealNumberText(text), value, errorPos);
        if (errorPos == 0) return;
        RefuseAnswer();
    }
}

void ReadInteger(const std::string& prompt, std::string& text, std::int32_t& value)
{
    for (;;) {
        GraphKernel::InputString(prompt, text);
        std::int32_t errorPos = 0;
        GraphKernel::ParseInteger(text, value, errorPos);
        if (errorPos == 0) return;
        RefuseAnswer();
    }
}

}  // namespace WorldCoords
