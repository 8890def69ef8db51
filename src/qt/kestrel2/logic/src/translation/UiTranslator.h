#pragma once

#include "wrappers/wxString.h"

#include <QTranslator>

// The palette's one translator. Until the catalogues come, the palette
// speaks the source language: the suffix is always "en_us" and the
// translator holds no messages.
class UiTranslator : public QTranslator {
    Q_OBJECT

public:
    explicit UiTranslator(const wrappers::wxString& suffix, QObject* parent = nullptr);
    ~UiTranslator() override;

    // The suffix of the language the user chose in the applications, such as "de_de".
    static wrappers::wxString fetchLanguageSuffix();
};
