#include "core/input/input.h"

Input *Input::singleton = nullptr;

void Input::parse_input_event(const Ref<InputEvent> &p_event) {
	if (p_event.is_null()) {
		err_print_error(FUNCTION_STR, __FILE__, __LINE__, "Required object \"rp_event\" is null.");
		return;
	}
	MutexGuard<Mutex> guard(_lock);
	if (_use_accumulated_input) {
		if (!_event_buffer.is_empty() && _event_buffer.back()->get()->accumulate(p_event)) {
			return; // Merged into the older event, which keeps its place.
		}
		_event_buffer.push_back(p_event);
	} else if (_agile_event_flushing) {
		_event_buffer.push_back(p_event);
	} else {
		_parse_input_event_impl(p_event, false);
	}
}

void Input::flush_buffered_events() {
	MutexGuard<Mutex> guard(_lock);
	// Each event leaves the buffer before it is processed, so events that
	// arrive meanwhile are processed by this same flush.
	while (List<Ref<InputEvent>>::Element *first = _event_buffer.front()) {
		const Ref<InputEvent> event = first->get();
		_event_buffer.erase(first);
		_parse_input_event_impl(event, false);
	}
}

void Input::_parse_input_event_impl(const Ref<InputEvent> &p_event, bool p_is_emulated) {
	(void)p_is_emulated;
	if (_event_dispatch_function != nullptr) {
		// Handlers may call back into Input.
		_lock.unlock();
		_event_dispatch_function(p_event);
		_lock.lock();
	}
}

Input::Input() {
	singleton = this;
}

Input::~Input() {
	singleton = nullptr;
	_event_buffer.clear();
}
