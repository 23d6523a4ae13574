#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace rotamond {

// Keeps child widgets at fixed distances from chosen edges of their container. The
// distances are taken from the geometry each widget has when it is added, measured
// against the container's design size; a widget anchored to two opposite edges
// stretches, one anchored to the right or bottom edge only moves.
class Anchors : public QObject
{
    Q_OBJECT

public:
    Anchors(QWidget *container, QSize designSize);

    void add(QWidget *widget, Qt::Edges edges);

    // Where a widget designed at `designed` goes when the container is `size`.
    static QRect place(const QRect &designed, Qt::Edges edges, QSize designSize, QSize size);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    struct Entry
    {
        QPointer<QWidget> widget;
        QRect designed;
        Qt::Edges edges;
    };
    QWidget *m_container;
    QSize m_designSize;
    QList<Entry> m_entries;
};

} // namespace rotamond
