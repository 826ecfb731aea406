#pragma once

// EntityCore: the game's table of networked entities. Scripts register
// entities, feed it snapshot packets, and every frame ask it for
// interpolated positions and angles and let its render passes place the
// sprites of non-player characters, ships, capsules and drones.
//
// This is the class's registered face: every script-callable method with
// its final signature, bound once at the scene level. The member functions
// answer the empty table's values (-1 for a slot, 0, empty arrays) until
// the entity table, the intake and the passes are built behind them.
//
// Made by the engine through the class's create-instance callback; freed by
// the engine through its free-instance callback. Threads: main thread only.

#include <velmor_cpp/classes/object.h>
#include <velmor_cpp/classes/ref_counted.h>
#include <velmor_cpp/core/class_callbacks.h>
#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/dictionary.h>
#include <velmor_cpp/variant/packed_arrays.h>
#include <velmor_cpp/variant/rect2.h>
#include <velmor_cpp/variant/vector2.h>

namespace zentharo {

using velmor::Array;
using velmor::Dictionary;
using velmor::Object;
using velmor::PackedByteArray;
using velmor::PackedFloat64Array;
using velmor::PackedInt32Array;
using velmor::PackedInt64Array;
using velmor::PackedVector2Array;
using velmor::Rect2;
using velmor::Vector2;

class EntityCore : public velmor::RefCounted {
	VELMOR_CLASS(EntityCore, velmor::RefCounted)

protected:
	static void _bind_methods();

public:
	int version() const;
	static double correction_weight(double p_age);
	int add(long long p_id);
	int remove(long long p_id);
	void clear();
	int count() const;
	int slot(long long p_id) const;
	long long id_at(int p_slot) const;
	void set_kind(int p_slot, int p_kind);
	void set_predicted_id(long long p_id);
	long long get_predicted_id() const;
	double get_frame_time() const;
	void force_frame_time(double p_time);
	bool push(int p_slot, double p_time, double p_x, double p_y, double p_angle);
	void reset(int p_slot, double p_time, double p_x, double p_y, double p_angle);
	int sample_count(int p_slot) const;
	double sample_time(int p_slot, int p_index) const;
	Vector2 sample_pos(int p_slot, int p_index) const;
	double sample_angle(int p_slot, int p_index) const;
	Vector2 latest_position(int p_slot) const;
	double latest_time(int p_slot) const;
	void anchor_spawn_times(double p_server_time);
	PackedInt64Array stale(double p_now, double p_max_age, long long p_keep_id) const;
	void set_vitals(int p_slot, double p_hp, double p_bonus_hp, double p_shield);
	PackedFloat64Array vitals(int p_slot) const;
	Vector2 correction_of(int p_slot) const;
	double correction_at_of(int p_slot) const;
	void apply(int p_slot, double p_time, double p_x, double p_y, double p_angle, double p_hp, double p_bonus_hp, double p_shield);
	Array ingest(const PackedByteArray &p_packet, double p_snapshot_time);
	PackedVector2Array begin_frame(double p_render_time);
	PackedVector2Array positions(double p_render_time) const;
	Vector2 position_at(int p_slot, double p_render_time) const;
	double angle_at(int p_slot, double p_render_time) const;
	PackedFloat64Array smooth_angles(double p_render_time, double p_weight, long long p_skip_id);
	void set_visual_angle(int p_slot, double p_angle, bool p_ready);
	double visual_angle(int p_slot) const;
	void set_render(int p_slot, double p_base_size, int p_trail_style);
	void set_npc_look(int p_slot, int p_look_id, int p_face_mode, Object *p_tag, bool p_has_name);
	void reset_npc_looks();
	PackedInt32Array npc_render(int p_slot) const;
	PackedInt64Array npc_pass(Object *p_npc_batch, double p_render_time, const Rect2 &p_view, double p_margin, double p_visual_zoom, double p_default_zoom, bool p_names, double p_font_size, long long p_my_id, const PackedInt64Array &p_slow_ids);
	void set_satellites(int p_slot, int p_count);
	void set_capsule(int p_slot, int p_kind, Object *p_node, Object *p_sprite, int p_frame);
	void reset_capsules();
	void forget_capsule(int p_slot);
	void set_capsule_frames(int p_kind, const Array &p_textures, const Array &p_regions, double p_fps, double p_art);
	PackedFloat64Array capsule_frame(int p_kind, long long p_id, long long p_t_ms) const;
	PackedInt32Array capsule_render(int p_slot) const;
	Array capsule_pass(double p_render_time, const Rect2 &p_view, double p_margin, long long p_t_ms);
	void capsule_place(int p_slot, double p_render_time, long long p_t_ms);
	void set_ship(int p_slot, int p_look_id, Object *p_rig, Object *p_hull, Object *p_plate, Object *p_drone_layer, bool p_drones_native, int p_sprite_frame);
	int ship_frame(int p_slot) const;
	void reset_ship_looks();
	PackedInt32Array ship_render(int p_slot) const;
	PackedInt64Array drone_pass(Object *p_fast, const Dictionary &p_follow, const PackedVector2Array &p_layout, double p_render_time, const Rect2 &p_view, double p_margin, double p_visual_zoom, double p_default_zoom, long long p_my_id, const Vector2 &p_my_pos, double p_my_angle, double p_t, double p_follow_w, double p_turn_w, bool p_cull);
	Array ship_pass(Object *p_npc_batch, double p_render_time, const Rect2 &p_view, double p_margin, double p_visual_zoom, double p_default_zoom, double p_hysteresis, long long p_my_id, const Vector2 &p_my_pos, double p_my_angle, const PackedInt64Array &p_slow_ids, const PackedInt64Array &p_hidden_ids);
	void set_record_feed(bool p_on);
	PackedFloat64Array last_feed() const;
	int trail_feed(Object *p_trail_core, double p_render_time, const Vector2 &p_camera, const Vector2 &p_half_view, double p_margin, double p_visual_zoom, double p_default_zoom, long long p_my_id, const Vector2 &p_my_pos, double p_my_angle, double p_my_boost, const PackedInt64Array &p_skip_ids);
};

} // namespace zentharo
