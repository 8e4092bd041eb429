#pragma once
// The process in a user's locale for as long as the object lives, as the program runs when its user works
// in another language: the C library's messages come in that language and in that locale's encoding. The
// locales are made by the tests' set-up (make_locales.sh, found through LOCPATH).
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

class UserLocale {
public:
    explicit UserLocale(const char* name)
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        saved_ = current != nullptr ? current : "C";
        // LANGUAGE would pick the messages' language before the locale does.
        if (const char* language = std::getenv("LANGUAGE")) savedLanguage_ = language;
        unsetenv("LANGUAGE");
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~UserLocale()
    {
        std::setlocale(LC_ALL, saved_.c_str());
        if (savedLanguage_) setenv("LANGUAGE", savedLanguage_->c_str(), 1);
    }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

    // False when the locale is not there (the test was not run through CTest, which makes it).
    bool Active() const { return active_; }

private:
    std::string saved_;
    std::optional<std::string> savedLanguage_;
    bool active_ = false;
};

// The words of the system's message for a full disk (ENOSPC) in three languages, as a person reads them
// (UTF-8), and as the program's screen shows them: its code page has every letter of the German words,
// but lacks the Turkish dotless i and s with cedilla and every Japanese character, and there the screen
// gives the C locale's English words instead.
struct TranslatedMessage {
    const char* locale;
    const char* words;
    const char* drawable;
};
inline const TranslatedMessage FullDiskMessages[] = {
    {"de_DE.UTF-8", "Auf dem Gerät ist kein Speicherplatz mehr verfügbar",
     "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
    {"tr_TR.UTF-8", "Aygıt üzerinde boş yer yok", "No space left on device"},
    {"ja_JP.UTF-8", "デバイスに空き領域がありません", "No space left on device"},
};
