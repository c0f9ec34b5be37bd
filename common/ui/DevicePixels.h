#pragma once

#include <QPainter>
#include <QPointF>
#include <QTransform>
#include <cmath>

namespace qv::ui {

// The logical point at or just after `logical` whose place on the painted device is a whole
// device pixel: a picture drawn there at the device's own resolution is copied pixel for pixel,
// without resampling, whatever the display scale and the widget's place.
inline QPointF DeviceAligned(const QPainter& painter, const QPointF& logical) {
    const QTransform toDevice = painter.deviceTransform();
    const QPointF device = toDevice.map(logical);
    const QPointF whole(std::ceil(device.x() - 1e-6), std::ceil(device.y() - 1e-6));
    return toDevice.inverted().map(whole);
}

}  // namespace qv::ui
