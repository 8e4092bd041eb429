#include "FileError.h"

#include "CodePage.h"

#include <QString>

#include <clocale>
#include <cstring>

#include <locale.h>

namespace Platform {

namespace {

FileErrorMessage Composed(const std::string& what, const std::string& path, const QString& reason,
                          const QString& drawableReason)
{
    const QString head = QString::fromLatin1(what) + QStringLiteral(" \"") + FromLocale(path) + QStringLiteral("\": ");
    return {ToWindows1252(head + drawableReason), (head + reason).toStdString()};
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
