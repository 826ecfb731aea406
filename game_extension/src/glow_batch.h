#pragma once

// GlowBatch: glow sprites queued during a frame and drawn in one go when
// its canvas item redraws.
//
// This is the class's registered face: every script-callable method with
// its final signature, bound once at the scene level. The member functions
// answer the values of an empty queue until the glow batch is built behind
// them.
//
// Made by the engine through the class's create-instance callback; freed by
// the engine through its free-instance callback. Threads: main thread only.

#include <velmor_cpp/classes/object.h>
#include <velmor_cpp/classes/ref.h>
#include <velmor_cpp/classes/ref_counted.h>
#include <velmor_cpp/classes/texture2d.h>
#include <velmor_cpp/core/class_callbacks.h>
#include <velmor_cpp/variant/array.h>
#include <velmor_cpp/variant/color.h>
#include <velmor_cpp/variant/dictionary.h>
#include <velmor_cpp/variant/rect2.h>
#include <velmor_cpp/variant/string.h>
#include <velmor_cpp/variant/vector2.h>

namespace zentharo {

class GlowBatch : public velmor::RefCounted {
	VELMOR_CLASS(GlowBatch, velmor::RefCounted)

protected:
	static void _bind_methods();

public:
	void configure(bool p_override, const velmor::Color &p_tint, double p_strength, double p_core, const velmor::String &p_palette_key);
	void submit(const velmor::Ref<velmor::Texture2D> &p_texture, const velmor::Dictionary &p_meta, int p_frame, const velmor::Vector2 &p_position, double p_rotation, const velmor::Rect2 &p_bounds, double p_opacity, double p_gain);
	void clear();
	void set_trim(bool p_on);
	int count() const;
	void draw(velmor::Object *p_canvas) const;
	velmor::Array entries_as_dicts() const;
};

} // namespace zentharo
