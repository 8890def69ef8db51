#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractItemModel;

namespace ui::filter {
class DynamicFilterListController;
}

namespace ui::image {

// The id of the bokeh filter's aperture picture, rebuilt from the filter's
// aperture type, rotation and parameter while a panel follows the filter.
class BokehApertureImageController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString source READ source NOTIFY sourceChanged)

public:
    explicit BokehApertureImageController(ui::filter::DynamicFilterListController* filterListController,
                                          QObject* parent = nullptr);

    QString source() const { return imageSource; }
    Q_INVOKABLE void createConnectToDataChanges();
    Q_INVOKABLE void disconnectWithDataChanges();

Q_SIGNALS:
    void sourceChanged();

private:
    template <typename T>
    T getValue(int row, T defaultValue) const;
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void readAll();
    void rebuildSource();

    ui::filter::DynamicFilterListController* filterListController;
    QPointer<QAbstractItemModel> bokehModel;
    QString imageSource = QStringLiteral("0;0;0");
    int apertureType = 0;
    float apertureRotation = 0;
    float apertureParameter = 0;
    double scale = 1.0;
};

} // namespace ui::image
