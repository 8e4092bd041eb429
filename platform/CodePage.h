#pragma once
// Text in the framework is a string of 8-bit characters of the Windows-1252 code page.

#include <QString>
#include <string>

namespace Platform {

QString FromWindows1252(const std::string& bytes);
// Characters that the code page lacks become '?'.
std::string ToWindows1252(const QString& text);

}  // namespace Platform
