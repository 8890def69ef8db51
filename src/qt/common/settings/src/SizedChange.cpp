/*
 * Tries a change on a scratch copy of the settings file and repeats it on the store itself when
 * the copy's size is within the limit. The callback can run twice, so it must act alike on both
 * stores.
 */
#include "settings/SizedChange.h"

#include "StoredValues.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace settings {

qint64 maxSettingsFileBytes()
{
    return kMaxSettingsFileBytes;
}

bool changeWithinSizeLimit(QSettings& store, const std::function<void(QSettings&)>& change, qint64* size)
{
    // What the store holds but has not written yet belongs in the copy too.
    store.sync();
    const QTemporaryDir scratch;
    if (!scratch.isValid()) {
        qWarning().noquote() << "No copy of" << store.fileName()
                             << "can be made to try a change on:" << scratch.errorString();
        return false;
    }
    const QString copy = scratch.filePath(QStringLiteral("trial.conf"));
    if (QFileInfo::exists(store.fileName()) && !QFile::copy(store.fileName(), copy)) {
        qWarning().noquote() << "No copy of" << store.fileName() << "can be made to try a change on";
        return false;
    }
    {
        QSettings trial(copy, store.format());
        change(trial);
        trial.sync();
    }
    // Measured once the trial store is synced and destroyed; a file of exactly the limit passes.
    const qint64 changed = QFileInfo(copy).size();
    // Set for a refused change too, but untouched by the early returns above.
    if (size)
        *size = changed;
    if (changed > kMaxSettingsFileBytes)
        return false;
    change(store);
    store.sync();
    return true;
}

} // namespace settings
