#include "FileError.h"

#include "CodePage.h"
#include "Translation.h"

#include <QString>

#include <clocale>
#include <cstring>

#include <locale.h>

namespace Platform {

namespace {

// `what` is one of the program's texts (marked with TrNoop where it is written), in the user's language here.
FileErrorMessage Composed(const std::string& what, const std::string& path, const QString& reason,
                          const QString& drawableReason)
{
    // TRANSLATORS: what failed, the file's name and the system's reason: Cannot write "a.bmp": Disk full
    const std::string pattern = Tr("%1$s \"%2$s\": %3$s");
    const std::string doing = Tr(what);
    const QString name = FromLocale(path);
    const auto utf8 = [](const QString& text) { return text.toStdString(); };
    return {Translation::Format(pattern, {doing, ToWindows1252(name), ToWindows1252(drawableReason)}),
            Translation::Format(utf8(FromWindows1252(pattern)), {utf8(FromWindows1252(doing)), utf8(name), utf8(reason)})};
}

// The C locale's message for the error number: English, whatever the user's language.
QString EnglishReason(int error)
{
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    if (c == locale_t{}) return QStringLiteral("error number ") + QString::number(error);
    return QString::fromLatin1(::strerror_l(error, c));
}

}  // namespace

FileError::FileError(const std::string& message)
    : std::runtime_error(message), words_(FromWindows1252(message).toStdString())
{
}

FileError::FileError(const FileErrorMessage& message) : std::runtime_error(message.Drawable), words_(message.Words)
{
}

FileErrorMessage FileErrorText(const std::string& what, const std::string& path, const std::string& reason)
{
    const QString words = FromLocale(reason);
    return Composed(what, path, words, words);
}

FileErrorMessage FileErrorText(const std::string& what, const std::string& path, int error)
{
    char buffer[256];
    // The GNU strerror_r gives the message, in the buffer or in static storage, in the locale's language.
    const QString words = FromLocale(::strerror_r(error, buffer, sizeof buffer));
    return Composed(what, path, words, InWindows1252(words) ? words : EnglishReason(error));
}

}  // namespace Platform
