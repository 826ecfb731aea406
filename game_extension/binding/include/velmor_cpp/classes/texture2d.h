#pragma once

// The wrapper of the engine's Texture2D class, the class a texture argument
// of a bound method must have, with the hooks of a library class derived
// from it (none is; sizes answer 0, the queries false and the drawing hooks
// do nothing).
//
// Made by its binding callbacks around an engine object; freed by the
// engine through them. Threads: as its engine object.

#include <velmor_cpp/classes/image.h>
#include <velmor_cpp/classes/texture.h>
#include <velmor_cpp/variant/color.h>
#include <velmor_cpp/variant/rect2.h>
#include <velmor_cpp/variant/vector2.h>

#include <cstdint>

namespace velmor {

class Texture2D : public Texture {
	VELMOR_ENGINE_CLASS(Texture2D, Texture, "Texture2D")

	virtual int32_t _get_width() const { return 0; }
	virtual int32_t _get_height() const { return 0; }
	virtual bool _is_pixel_opaque(int32_t p_x, int32_t p_y) const {
		(void)p_x;
		(void)p_y;
		return false;
	}
	virtual bool _has_alpha() const { return false; }
	virtual void _draw(const RID &p_to_canvas_item, const Vector2 &p_pos, const Color &p_modulate, bool p_transpose) const {
		(void)p_to_canvas_item;
		(void)p_pos;
		(void)p_modulate;
		(void)p_transpose;
	}
	virtual void _draw_rect(const RID &p_to_canvas_item, const Rect2 &p_rect, bool p_tile, const Color &p_modulate, bool p_transpose) const {
		(void)p_to_canvas_item;
		(void)p_rect;
		(void)p_tile;
		(void)p_modulate;
		(void)p_transpose;
	}
	virtual void _draw_rect_region(const RID &p_to_canvas_item, const Rect2 &p_rect, const Rect2 &p_src_rect, const Color &p_modulate, bool p_transpose, bool p_clip_uv) const {
		(void)p_to_canvas_item;
		(void)p_rect;
		(void)p_src_rect;
		(void)p_modulate;
		(void)p_transpose;
		(void)p_clip_uv;
	}

#include <velmor_cpp/classes/methods/texture2d.gen.inc>
};

} // namespace velmor
