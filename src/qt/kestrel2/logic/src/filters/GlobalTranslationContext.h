#pragma once

#include <QObject>
#include <QString>

// The translation context of texts that belong to no class of their own: the
// tooltips of filter entries and meta-presets.
class GlobalTranslationContext : public QObject {
    Q_OBJECT

public:
    // The one instance of the process, made on first use from any thread.
    static GlobalTranslationContext& get();

    // The installed translation of the text in context "GlobalTranslationContext"; the text itself without one.
    QString translate(const QString& text) const;

private:
    GlobalTranslationContext() = default;
};
