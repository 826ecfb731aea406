#pragma once

// ZentharoFast: drone looks, the follow layout of a ship's drones and their
// drawing into a canvas item.
//
// This is the class's registered face: every script-callable method with
// its final signature, bound once at the scene level. The member functions
// answer the values of an empty look table until the drone code is built
// behind them.
//
// Made by the engine through the class's create-instance callback; freed by
// the engine through its free-instance callback. Threads: main thread only.

#include <velmor_cpp/classes/object.h>
#include <velmor_cpp/classes/ref.h>
#include <velmor_cpp/classes/ref_counted.h>
#include <velmor_cpp/classes/texture2d.h>
#include <velmor_cpp/core/class_callbacks.h>
#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/packed_arrays.h>
#include <velmor_cpp/variant/vector2.h>

namespace zentharo {

class ZentharoFast : public velmor::RefCounted {
	VELMOR_CLASS(ZentharoFast, velmor::RefCounted)

protected:
	static void _bind_methods();

public:
	int version() const;
	void drone_follow(const velmor::Array &p_spots, const velmor::Array &p_angs, const velmor::PackedVector2Array &p_layout, int p_count, const velmor::Vector2 &p_pos, double p_heading, double p_size, double p_t, int p_ent_id, double p_follow_w, double p_turn_w, bool p_fresh);
	void set_drone_look(int p_look, const velmor::Ref<velmor::Texture2D> &p_texture, const velmor::Array &p_regions, const velmor::PackedVector2Array &p_offsets, const velmor::Vector2 &p_frame_px, int p_frames, double p_spin, int p_frame_offset, double p_aspect, double p_width_factor, bool p_flare, bool p_glow);
	void clear_drone_looks();
	bool has_drone_look(int p_look) const;
	velmor::PackedFloat32Array draw_drones(velmor::Object *p_layer, const velmor::Array &p_spots, const velmor::Array &p_angs, const velmor::PackedInt32Array &p_looks, int p_count, double p_scale, double p_visibility_alpha, const velmor::PackedFloat32Array &p_layers);
	velmor::PackedFloat32Array drone_quads(const velmor::Array &p_spots, const velmor::Array &p_angs, const velmor::PackedInt32Array &p_looks, int p_count, double p_scale, double p_visibility_alpha, const velmor::PackedFloat32Array &p_layers);
};

} // namespace zentharo
