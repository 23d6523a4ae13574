#include "ui/Anchors.h"

#include <QEvent>

namespace rotamond {

Anchors::Anchors(QWidget *container, QSize designSize)
    : QObject(container)
    , m_container(container)
    , m_designSize(designSize)
{
    container->installEventFilter(this);
}

void Anchors::add(QWidget *widget, Qt::Edges edges)
{
    m_entries.append({widget, widget->geometry(), edges});
    widget->setGeometry(place(widget->geometry(), edges, m_designSize, m_container->size()));
}

QRect Anchors::place(const QRect &designed, Qt::Edges edges, QSize designSize, QSize size)
{
    const int dx = size.width() - designSize.width();
    const int dy = size.height() - designSize.height();
    QRect r = designed;
    if (edges & Qt::RightEdge) {
        if (edges & Qt::LeftEdge)
            r.setWidth(r.width() + dx);
        else
            r.moveLeft(r.left() + dx);
    }
    if (edges & Qt::BottomEdge) {
        if (edges & Qt::TopEdge)
            r.setHeight(r.height() + dy);
        else
            r.moveTop(r.top() + dy);
    }
    // A container smaller than its design never turns a widget inside out.
    r.setWidth(qMax(0, r.width()));
    r.setHeight(qMax(0, r.height()));
    return r;
}

bool Anchors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}

void Anchors::apply()
{
    const QSize size = m_container->size();
    for (const Entry &e : std::as_const(m_entries)) {
        if (e.widget)
            e.widget->setGeometry(place(e.designed, e.edges, m_designSize, size));
    }
}

} // namespace rotamond
