#pragma once

// NpcBatch: the looks of non-player characters and the sprites bound to
// entity ids, placed in batches every frame.
//
// This is the class's registered face: every script-callable method with
// its final signature, bound once at the scene level. The member functions
// answer the values of empty look and slot tables until the placement is
// built behind them.
//
// Made by the engine through the class's create-instance callback; freed by
// the engine through its free-instance callback. Threads: main thread only.

#include <velmor_cpp/classes/object.h>
#include <velmor_cpp/classes/ref.h>
#include <velmor_cpp/classes/ref_counted.h>
#include <velmor_cpp/classes/texture2d.h>
#include <velmor_cpp/core/class_callbacks.h>
#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/dictionary.h>
#include <velmor_cpp/variant/packed_arrays.h>
#include <velmor_cpp/variant/vector2.h>

namespace zentharo {

class NpcBatch : public velmor::RefCounted {
	VELMOR_CLASS(NpcBatch, velmor::RefCounted)

protected:
	static void _bind_methods();

public:
	int add_look(const velmor::Ref<velmor::Texture2D> &p_texture, const velmor::Array &p_regions, const velmor::PackedVector2Array &p_offsets, const velmor::Vector2 &p_frame_px, int p_frames, double p_spin, int p_frame_offset, double p_span_factor, double p_aspect, velmor::Object *p_glow_batch, const velmor::Ref<velmor::Texture2D> &p_glow_texture, const velmor::Dictionary &p_glow_meta);
	void clear_looks();
	int look_count() const;
	void bind(long long p_id, velmor::Object *p_sprite);
	void unbind(long long p_id);
	int slot_count() const;
	int place(const velmor::PackedInt64Array &p_ids, const velmor::PackedInt32Array &p_look_ids, const velmor::PackedFloat32Array &p_values);
	long long begin_frame();
	int place_after(const velmor::PackedInt64Array &p_ids, const velmor::PackedInt32Array &p_look_ids, const velmor::PackedFloat32Array &p_values);
	bool has_slot(long long p_id) const;
	void hide_unplaced();
	velmor::PackedFloat32Array last_placed() const;
};

} // namespace zentharo
