#include "glow_batch.h"

#include "game_methods.h"

namespace zentharo {

using velmor::D_METHOD;

void GlowBatch::_bind_methods() {
	bind_game_method(D_METHOD("configure", "override", "tint", "strength", "core", "palette_key"), &GlowBatch::configure);
	bind_game_method(D_METHOD("submit", "texture", "meta", "frame", "position", "rotation", "bounds", "opacity", "gain"), &GlowBatch::submit);
	bind_game_method(D_METHOD("clear"), &GlowBatch::clear);
	bind_game_method(D_METHOD("set_trim", "on"), &GlowBatch::set_trim);
	bind_game_method(D_METHOD("count"), &GlowBatch::count);
	bind_game_method(D_METHOD("draw", "canvas"), &GlowBatch::draw);
	bind_game_method(D_METHOD("entries_as_dicts"), &GlowBatch::entries_as_dicts);
}

// The glow queue and its drawing fill the members below; until then each
// answers what an empty queue answers.

void GlowBatch::configure(bool, const velmor::Color &, double, double, const velmor::String &) {}

void GlowBatch::submit(const velmor::Ref<velmor::Texture2D> &, const velmor::Dictionary &, int, const velmor::Vector2 &, double, const velmor::Rect2 &, double, double) {}

void GlowBatch::clear() {}

void GlowBatch::set_trim(bool) {}

int GlowBatch::count() const {
	return 0;
}

void GlowBatch::draw(velmor::Object *) const {}

velmor::Array GlowBatch::entries_as_dicts() const {
	return velmor::Array();
}

} // namespace zentharo
