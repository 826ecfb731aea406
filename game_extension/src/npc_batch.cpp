#include "npc_batch.h"

#include "game_methods.h"

namespace zentharo {

using velmor::D_METHOD;

void NpcBatch::_bind_methods() {
	bind_game_method(D_METHOD("add_look", "texture", "regions", "offsets", "frame_px", "frames", "spin", "frame_offset", "span_factor", "aspect", "glow_batch", "glow_texture", "glow_meta"), &NpcBatch::add_look);
	bind_game_method(D_METHOD("clear_looks"), &NpcBatch::clear_looks);
	bind_game_method(D_METHOD("look_count"), &NpcBatch::look_count);
	bind_game_method(D_METHOD("bind", "id", "sprite"), &NpcBatch::bind);
	bind_game_method(D_METHOD("unbind", "id"), &NpcBatch::unbind);
	bind_game_method(D_METHOD("slot_count"), &NpcBatch::slot_count);
	bind_game_method(D_METHOD("place", "ids", "look_ids", "values"), &NpcBatch::place);
	bind_game_method(D_METHOD("begin_frame"), &NpcBatch::begin_frame);
	bind_game_method(D_METHOD("place_after", "ids", "look_ids", "values"), &NpcBatch::place_after);
	bind_game_method(D_METHOD("has_slot", "id"), &NpcBatch::has_slot);
	bind_game_method(D_METHOD("hide_unplaced"), &NpcBatch::hide_unplaced);
	bind_game_method(D_METHOD("last_placed"), &NpcBatch::last_placed);
}

// The look table, the slots and the placement fill the members below; until
// then each answers what empty tables answer.

int NpcBatch::add_look(const velmor::Ref<velmor::Texture2D> &, const velmor::Array &, const velmor::PackedVector2Array &, const velmor::Vector2 &, int, double, int, double, double, velmor::Object *, const velmor::Ref<velmor::Texture2D> &, const velmor::Dictionary &) {
	return -1;
}

void NpcBatch::clear_looks() {}

int NpcBatch::look_count() const {
	return 0;
}

void NpcBatch::bind(long long, velmor::Object *) {}

void NpcBatch::unbind(long long) {}

int NpcBatch::slot_count() const {
	return 0;
}

int NpcBatch::place(const velmor::PackedInt64Array &, const velmor::PackedInt32Array &, const velmor::PackedFloat32Array &) {
	return 0;
}

long long NpcBatch::begin_frame() {
	return 0;
}

int NpcBatch::place_after(const velmor::PackedInt64Array &, const velmor::PackedInt32Array &, const velmor::PackedFloat32Array &) {
	return 0;
}

bool NpcBatch::has_slot(long long) const {
	return false;
}

void NpcBatch::hide_unplaced() {}

velmor::PackedFloat32Array NpcBatch::last_placed() const {
	return velmor::PackedFloat32Array();
}

} // namespace zentharo
