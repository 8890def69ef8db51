#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>
#include <array>

namespace ui::velControls {

// The four handles of a double-range slider, in two pairs: values as
// fractions of the track, drag limits, pair and image set per handle. A move
// asked by a delegate is answered with a proposal of all four values; the
// owner stores it and writes the values back.
class HandleModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(double first READ first WRITE setFirst NOTIFY firstChanged REQUIRED)
    Q_PROPERTY(double second READ second WRITE setSecond NOTIFY secondChanged REQUIRED)
    Q_PROPERTY(double third READ third WRITE setThird NOTIFY thirdChanged REQUIRED)
    Q_PROPERTY(double fourth READ fourth WRITE setFourth NOTIFY fourthChanged REQUIRED)
    Q_PROPERTY(QList<bool> diverges READ diverges WRITE setDiverges NOTIFY divergesChanged)
    Q_PROPERTY(QList<ui::velControls::HandleModel::Styles> styles READ styles WRITE setStyles NOTIFY stylesChanged)

public:
    enum Styles : qint32 { Stansart = 0, Black = 1, White = 2 };
    Q_ENUM(Styles)

    enum Roles {
        CurrentValueRole = Qt::UserRole + 1,
        MinRole,
        MaxRole,
        CornerRole,
        FirstPairRole,
        DivergesRole,
        StyleRole,
    };
    Q_ENUM(Roles)

    struct HandleData {
        double currentValue;
        double min;
        double max;
        bool corner;
        bool firstPair;
        bool diverges;
        Styles style;
    };

    explicit HandleModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // A delegate's request to move its handle: answered with changeSliderValue, never stored.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    double first() const { return handles[0].currentValue; }
    double second() const { return handles[1].currentValue; }
    double third() const { return handles[2].currentValue; }
    double fourth() const { return handles[3].currentValue; }
    void setFirst(double value);
    void setSecond(double value);
    void setThird(double value);
    void setFourth(double value);
    QList<bool> diverges() const;
    void setDiverges(const QList<bool>& values);
    QList<Styles> styles() const;
    void setStyles(const QList<Styles>& values);

    // The six image URLs of a style, by handle state; empty for an unknown style.
    Q_INVOKABLE QVariantMap getHandleIcons(ui::velControls::HandleModel::Styles style) const;

    double firstPairGap() const { return m_firstPairGap; }
    double secondPairGap() const { return m_secondPairGap; }

Q_SIGNALS:
    void firstChanged(double value);
    void secondChanged(double value);
    void thirdChanged(double value);
    void fourthChanged(double value);
    void divergesChanged();
    void stylesChanged();
    void changeSliderValue(double first, double second, double third, double fourth);

private:
    bool storeValue(int row, double value);
    void announce(int row, int role);
    void clearDiverges(int row);
    void updateGaps(int row);
    void setOuter(int row, double value);
    void setInner(int row, double value);

    double m_firstPairGap = 0.0;
    double m_secondPairGap = 0.0;
    std::array<HandleData, 4> handles;
};

} // namespace ui::velControls
