#pragma once

// The order in which the three Euler rotations are composed, left to right:
// EULER_ORDER_XYZ builds Rx · Ry · Rz, so the Z rotation applies first.
enum class EulerOrder {
	XYZ,
	XZY,
	YXZ,
	YZX,
	ZXY,
	ZYX,
};

// The same values as global constants, as scripts and settings see them.
inline constexpr EulerOrder EULER_ORDER_XYZ = EulerOrder::XYZ;
inline constexpr EulerOrder EULER_ORDER_XZY = EulerOrder::XZY;
inline constexpr EulerOrder EULER_ORDER_YXZ = EulerOrder::YXZ;
inline constexpr EulerOrder EULER_ORDER_YZX = EulerOrder::YZX;
inline constexpr EulerOrder EULER_ORDER_ZXY = EulerOrder::ZXY;
inline constexpr EulerOrder EULER_ORDER_ZYX = EulerOrder::ZYX;
