#pragma once

#include <QObject>
#include <QString>

namespace ui::image {

// Writes the exports of the open image; announces each written file.
class ExportController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void exportFinished(QString fileName);
};

} // namespace ui::image
