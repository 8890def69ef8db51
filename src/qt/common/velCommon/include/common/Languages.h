#pragma once

#include <QSettings>
#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace common {

// The user-interface languages: code and the language's own name. A row's
// number is what the setting "currentLanguage" stores, so rows keep their places.
extern const std::vector<std::pair<QString, QString>> kLanguages;

// Language code to locale name; every code of kLanguages is a key.
extern const std::map<QString, QString> kLanguageLocaleNames;

// The code of the stored language ("currentLanguage", default row 1, "gb").
// A stored row outside the table gives the default row with a warning.
QString readCurrentLanguage(const QSettings& settings);

// The locale name of the stored language.
QString readCurrentLocaleName(const QSettings& settings);

} // namespace common
