#pragma once

#include <QObject>
#include <QQuaternion>
#include <QVector3D>
#include <QtQml/qqmlregistration.h>

namespace wycenix {

// A camera orbiting the origin: dragging turns it around, the wheel moves it nearer or farther.
// Turns are damped: every frame (`advance`) applies a share of what is still to turn and keeps
// the rest, so the view glides to rest after the drag ends.
class OrbitControl : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to its StepModelViewer")
    Q_PROPERTY(QVector3D position READ position NOTIFY changed)
    // The camera's turn that makes it look at the origin, "up" kept upwards.
    Q_PROPERTY(QQuaternion rotation READ rotation NOTIFY changed)
    Q_PROPERTY(double clipNear READ clipNear NOTIFY changed)
    Q_PROPERTY(double clipFar READ clipFar NOTIFY changed)
    // Still turning or zooming: the view asks for frames only while this holds.
    Q_PROPERTY(bool moving READ moving NOTIFY changed)

public:
    static constexpr double kDamping = 0.08;

    explicit OrbitControl(QObject* parent = nullptr);

    QVector3D position() const;
    QQuaternion rotation() const;
    double clipNear() const { return m_clipNear; }
    double clipFar() const { return m_clipFar; }
    bool moving() const;

    // Places the camera for a model of this diagonal, centred on the origin.
    void frame(double diagonal);
    // A drag by (dx, dy) pixels in a view `viewHeight` pixels high; its full height is one turn.
    Q_INVOKABLE void rotate(double dx, double dy, double viewHeight);
    // A wheel turn; positive (away from the user) comes nearer.
    Q_INVOKABLE void zoom(int angleDelta);
    // One display frame.
    Q_INVOKABLE void advance();

signals:
    void changed();

private:
    double m_radius = 0;
    double m_azimuth = 0; // about the vertical axis, from +Z towards +X
    double m_polar = 0;   // from the vertical axis
    double m_turnAzimuth = 0;
    double m_turnPolar = 0;
    double m_scale = 1;
    double m_clipNear = 0.1;
    double m_clipFar = 100000;
};

} // namespace wycenix
