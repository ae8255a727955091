#include "OrbitControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wycenix {

namespace {
// Keeps the camera off the poles, where "up" has no meaning.
constexpr double kPolarMargin = 1e-3;
// Turns left smaller than this are let go, so the view comes to rest.
constexpr double kRestingTurn = 1e-5;
constexpr double kZoomPerNotch = 0.95;
} // namespace

// Before any model: at (100, 100, 100), looking at the origin.
OrbitControl::OrbitControl(QObject* parent)
    : QObject(parent), m_radius(100 * std::sqrt(3.0)), m_azimuth(std::numbers::pi / 4),
      m_polar(std::acos(1 / std::sqrt(3.0)))
{}

QVector3D OrbitControl::position() const
{
    const double ring = m_radius * std::sin(m_polar);
    return QVector3D(static_cast<float>(ring * std::sin(m_azimuth)),
                     static_cast<float>(m_radius * std::cos(m_polar)),
                     static_cast<float>(ring * std::cos(m_azimuth)));
}

QQuaternion OrbitControl::rotation() const
{
    // A camera looks along its −Z: pitch up or down to the direction's height, then yaw about
    // the vertical axis.
    const QVector3D direction = -position().normalized();
    const double pitch = std::asin(std::clamp(static_cast<double>(direction.y()), -1.0, 1.0));
    const double yaw = std::atan2(-direction.x(), -direction.z());
    return QQuaternion::fromEulerAngles(static_cast<float>(pitch * 180 / std::numbers::pi),
                                        static_cast<float>(yaw * 180 / std::numbers::pi), 0);
}

bool OrbitControl::moving() const
{
    return m_turnAzimuth != 0 || m_turnPolar != 0 || m_scale != 1;
}

void OrbitControl::frame(double diagonal)
{
    const double r = std::max(diagonal, 1.0) * 1.3;
    // The camera at (r, 0.8 r, r), looking at the origin.
    m_radius = std::sqrt(r * r + 0.64 * r * r + r * r);
    m_azimuth = std::numbers::pi / 4;
    m_polar = std::acos(0.8 * r / m_radius);
    m_turnAzimuth = m_turnPolar = 0;
    m_scale = 1;
    m_clipNear = r / 100;
    m_clipFar = r * 100;
    emit changed();
}

void OrbitControl::rotate(double dx, double dy, double viewHeight)
{
    if (viewHeight <= 0)
        return;
    m_turnAzimuth -= 2 * std::numbers::pi * dx / viewHeight;
    m_turnPolar -= 2 * std::numbers::pi * dy / viewHeight;
    emit changed();
}

void OrbitControl::zoom(int angleDelta)
{
    m_scale *= std::pow(kZoomPerNotch, angleDelta / 120.0);
    emit changed();
}

void OrbitControl::advance()
{
    if (!moving())
        return;
    m_azimuth += m_turnAzimuth * kDamping;
    m_polar = std::clamp(m_polar + m_turnPolar * kDamping, kPolarMargin, std::numbers::pi - kPolarMargin);
    m_turnAzimuth *= 1 - kDamping;
    m_turnPolar *= 1 - kDamping;
    if (std::abs(m_turnAzimuth) < kRestingTurn)
        m_turnAzimuth = 0;
    if (std::abs(m_turnPolar) < kRestingTurn)
        m_turnPolar = 0;
    // Never through the model's centre nor past the far plane.
    m_radius = std::clamp(m_radius * m_scale, m_clipNear * 2, m_clipFar / 2);
    m_scale = 1;
    emit changed();
}

} // namespace wycenix
