#pragma once

// TrailCore: the ships' engine flames and smoke puffs, tracked frame by
// frame and written into the flame and roots buffers and the smoke
// instances.
//
// This is the class's registered face: every script-callable method with
// its final signature, bound once at the scene level. The member functions
// answer the values of an empty model until the trail model is built behind
// them.
//
// Made by the engine through the class's create-instance callback; freed by
// the engine through its free-instance callback. Threads: main thread only.

#include <velmor_cpp/classes/ref_counted.h>
#include <velmor_cpp/core/class_callbacks.h>
#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/dictionary.h>
#include <velmor_cpp/variant/packed_arrays.h>
#include <velmor_cpp/variant/vector2.h>

namespace zentharo {

class TrailCore : public velmor::RefCounted {
	VELMOR_CLASS(TrailCore, velmor::RefCounted)

protected:
	static void _bind_methods();

public:
	void setup(const velmor::Array &p_smoke_names, const velmor::Array &p_smoke_mms, const velmor::Dictionary &p_palette_index, int p_fallback, double p_speed_start, double p_speed_full);
	void register_style(int p_tier, const velmor::Dictionary &p_style);
	bool has_style(int p_tier) const;
	void begin_frame(double p_delta, double p_clock, double p_epoch, long long p_serial, bool p_draw_remote, bool p_draw_smoke, int p_max_smoke, double p_smoke_interval, double p_smoke_lifetime, bool p_fair_smoke);
	void track_ship(int p_entity_id, int p_tier, const velmor::Vector2 &p_center, double p_angle, double p_radius, double p_boost, bool p_mine);
	void track_ships(const velmor::PackedInt64Array &p_ids, const velmor::PackedInt32Array &p_tiers, const velmor::PackedFloat64Array &p_values);
	void end_frame();
	void forget(int p_entity_id);
	void clear();
	double get_epoch() const;
	velmor::PackedFloat32Array get_roots() const;
	velmor::PackedFloat32Array get_flame_buffer() const;
	int get_flame_count() const;
	int ship_count() const;
	int puff_count() const;
	void set_record(bool p_on);
	velmor::Dictionary get_record() const;
	velmor::Array puffs_as_dicts() const;
	velmor::Dictionary ships_as_dicts() const;
};

} // namespace zentharo
