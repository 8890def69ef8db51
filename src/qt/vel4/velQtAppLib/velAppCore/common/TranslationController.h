#pragma once

#include <QString>
#include <QTranslator>

namespace ui {

// The translator of the user interface, loaded once with the language of
// the settings; a missing file leaves the interface in English.
class TranslationController : public QTranslator {
    Q_OBJECT

public:
    explicit TranslationController(const QString& translationId);
};

} // namespace ui
