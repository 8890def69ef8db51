#pragma once

#include "filter/hsl/HSLChannel.h"

#include <orv/Value.h>

#include <QAbstractListModel>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class VelCorrectionModel;

namespace ui {

// The channels of an HSL editor: row 0 the master, which adjusts the whole
// image, rows 1 and up the hue channels, each over its hue range with soft
// edges. Writes and reads the filter's engine values and tells for each
// channel whether it still has its defaults. Records no history.
class HSLCorrectionModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool correctionEnabled READ correctionEnabled NOTIFY correctionEnabledChanged)
    Q_PROPERTY(uint radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(uint minRadius READ minRadius CONSTANT)
    Q_PROPERTY(uint maxRadius READ maxRadius CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)

public:
    enum Role {
        ButtonColor = Qt::UserRole + 1,
        SModel,
        MinValue,
        MaxValue,
        InStart,
        InEnd,
        OutStart,
        OutEnd,
        DefaultStateRole,
    };

    // The HSL section of a filter description; without one of its three
    // parts the model has no rows.
    explicit HSLCorrectionModel(const QJsonObject& description);
    ~HSLCorrectionModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Orv::Dictionary getData() const;
    void setParameters(const Orv::Dictionary& parameters);
    // False, logged, for a channel that does not exist.
    bool setFloatData(int row, double value, unsigned int channel);
    QVariant getModelField(unsigned int channel, unsigned int row, int role) const;
    // "All" for the master, the colour name of a hue channel's range centre.
    QString getColor(unsigned int channel) const;
    void resetValuesOnChannel(unsigned int channel);
    // Every channel, the selection and the radius; the switch stays.
    void resetAll();
    // A hue channel's range, each bound brought onto the circle; whether it changed.
    bool setBounds(int channel, int inStart, int inEnd, int outStart, int outEnd);
    // The channel a picked hue (0..359) belongs to becomes current, centred on it.
    void selectHue(int hue);
    void updateDefaultDotsOnChannel(unsigned int channel);
    // The default states of the rows from topLeft's to bottomRight's, in order.
    void updateDefaultDotsOnRows(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    // A channel's sliders changed or were reset.
    void onChannelModelChanged(unsigned int channel);
    void updateSliderImages(int channel);

    bool correctionEnabled() const { return m_correctionEnabled; }
    void setCorrectionEnabled(bool enabled);
    uint radius() const { return m_radius; }
    void setRadius(uint radius);
    uint minRadius() const { return 1; }
    uint maxRadius() const { return 50; }
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);

Q_SIGNALS:
    void correctionEnabledChanged();
    void radiusChanged(uint radius);
    void currentIndexChanged(unsigned currentIndex);

private:
    bool isHueChannel(int row) const { return row >= 1 && static_cast<std::size_t>(row) < channels.size(); }
    void signalRow(int row, const QList<int>& roles = {});
    // The bound as the range slider's window around the middle shows it.
    static int shown(int bound, int middle);

    // In the description's order; none added, removed or moved after construction.
    std::vector<HSLChannel> channels;
    uint m_radius = 5;
    int m_currentIndex = 0;
    bool m_correctionEnabled = true;
    QString enabledKey;
    QList<bool> defaultStates;
};

} // namespace ui
