// WorldCoords' numeric prompts: they ask through the input dialog until the answer is a number.
#include "WorldCoords.h"

#include "GraphKernel.h"
#include "Translation.h"

#include <QApplication>

namespace WorldCoords {

namespace {

std::function<void()>& BellSound()
{
    static std::function<void()> sound;
    return sound;
}

std::string NotANumber(const std::string& text)
{
    return text.empty() ? Tr("an empty answer is not a number") : Translation::Format(Tr("%1$s is not a number"), {text});
}

std::string NotAWholeNumber(const std::string& text)
{
    return text.empty() ? Tr("an empty answer is not a whole number")
                        : Translation::Format(Tr("%1$s is not a whole number"), {text});
}

std::function<void(const std::string&)>& RefusalListener()
{
    static std::function<void(const std::string&)> listener;
    return listener;
}

}  // namespace

void RefuseAnswer(const std::string& why)
{
    if (RefusalListener()) RefusalListener()(why);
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

void SetRefusalListener(std::function<void(const std::string& why)> listener)
{
    RefusalListener() = std::move(listener);
}

void ReadReal(const std::string& prompt, std::string& text, double& value)
{
    for (;;) {
        GraphKernel::InputString(prompt, text);
        // text keeps what was typed, so the next prompt offers it.
        std::int32_t errorPos = 0;
        GraphKernel::ParseReal(RealNumberText(text), value, errorPos);
        if (errorPos == 0) return;
        RefuseAnswer(NotANumber(text));
    }
}

void ReadInteger(const std::string& prompt, std::string& text, std::int32_t& value)
{
    for (;;) {
        GraphKernel::InputString(prompt, text);
        std::int32_t errorPos = 0;
        GraphKernel::ParseInteger(text, value, errorPos);
        if (errorPos == 0) return;
        RefuseAnswer(NotAWholeNumber(text));
    }
}

}  // namespace WorldCoords
