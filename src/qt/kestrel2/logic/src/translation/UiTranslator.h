#pragma once

#include "wrappers/wxString.h"

#include <QString>
#include <QTranslator>

// The palette's one translator: the catalogue of one language suffix such as
// "de_de", built into the palette as ":/localizations/KelTool_<suffix>.qm".
// The suffix follows the language the user chose in the applications.
class UiTranslator : public QTranslator {
    Q_OBJECT

public:
    // The suffix whose catalogue an empty suffix loads.
    static constexpr const char* kDefaultSuffix = "en_us";

    UiTranslator() = default;
    // Loads the catalogue of the suffix; an unknown one leaves the translator empty.
    explicit UiTranslator(const wrappers::wxString& suffix, QObject* parent = nullptr);
    ~UiTranslator() override;

    // The suffix of the language the user chose in the applications.
    static wrappers::wxString fetchLanguageSuffix();

    // The language and country parts of the table entry for a language code
    // (the code as first and second key), joined by "_".
    static QString suffixOf(const QString& languageCode);

    // One entry of a language table "f1:f2:language:country:f5;...": the
    // entry whose first two fields are the keys, else the last one whose
    // first field is the first key, else "en", "us", "en".
    struct Match {
        QString language;
        QString country;
        QString further;
        bool exact = false;
    };
    static Match lookUp(const QString& firstKey, const QString& secondKey, const QString& table);

    // The palette's language table.
    static const QString& languageTable();
};
