#include "zentharo_fast.h"

#include "game_methods.h"

namespace zentharo {

using velmor::D_METHOD;

void ZentharoFast::_bind_methods() {
	bind_game_method(D_METHOD("version"), &ZentharoFast::version);
	bind_game_method(D_METHOD("drone_follow", "spots", "angs", "layout", "count", "pos", "heading", "size", "t", "ent_id", "follow_w", "turn_w", "fresh"), &ZentharoFast::drone_follow);
	bind_game_method(D_METHOD("set_drone_look", "look", "texture", "regions", "offsets", "frame_px", "frames", "spin", "frame_offset", "aspect", "width_factor", "flare", "glow"), &ZentharoFast::set_drone_look);
	bind_game_method(D_METHOD("clear_drone_looks"), &ZentharoFast::clear_drone_looks);
	bind_game_method(D_METHOD("has_drone_look", "look"), &ZentharoFast::has_drone_look);
	bind_game_method(D_METHOD("draw_drones", "layer", "spots", "angs", "looks", "count", "scale", "visibility_alpha", "layers"), &ZentharoFast::draw_drones);
	bind_game_method(D_METHOD("drone_quads", "spots", "angs", "looks", "count", "scale", "visibility_alpha", "layers"), &ZentharoFast::drone_quads);
}

// The interface version the game's scripts check.
int ZentharoFast::version() const {
	return 3;
}

// The drone looks, the follow layout and the drawing fill the members below;
// until then each answers what an empty look table answers.

void ZentharoFast::drone_follow(const velmor::Array &, const velmor::Array &, const velmor::PackedVector2Array &, int, const velmor::Vector2 &, double, double, double, int, double, double, bool) {}

void ZentharoFast::set_drone_look(int, const velmor::Ref<velmor::Texture2D> &, const velmor::Array &, const velmor::PackedVector2Array &, const velmor::Vector2 &, int, double, int, double, double, bool, bool) {}

void ZentharoFast::clear_drone_looks() {}

bool ZentharoFast::has_drone_look(int) const {
	return false;
}

velmor::PackedFloat32Array ZentharoFast::draw_drones(velmor::Object *, const velmor::Array &, const velmor::Array &, const velmor::PackedInt32Array &, int, double, double, const velmor::PackedFloat32Array &) {
	return velmor::PackedFloat32Array();
}

velmor::PackedFloat32Array ZentharoFast::drone_quads(const velmor::Array &, const velmor::Array &, const velmor::PackedInt32Array &, int, double, double, const velmor::PackedFloat32Array &) {
	return velmor::PackedFloat32Array();
}

} // namespace zentharo
