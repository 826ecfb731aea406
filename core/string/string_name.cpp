#include "core/string/string_name.h"

#include "core/os/mutex.h"
#include "core/string/print_string.h"
#include "core/templates/paged_allocator.h"
#include "core/variant/variant.h"

#include <cstring>

struct StringName::_Table {
	static constexpr uint32_t BUCKET_BITS = 16;
	static constexpr uint32_t BUCKET_COUNT = 1 << BUCKET_BITS;
	static constexpr uint32_t BUCKET_MASK = BUCKET_COUNT - 1;

	// Each bucket is a doubly linked list, newest entry first.
	static inline _Data *buckets[BUCKET_COUNT] = {};
	// Guards the bucket lists, the entries' links and the pool; never taken
	// recursively.
	static inline ExclusiveMutex lock;
	// Entries come from pages of 4096 and go back to it, never to the
	// system allocator, until the pool itself is destroyed at exit.
	static inline PagedAllocator<_Data> pool{ 4096 };
};

void StringName::setup() {
	MutexGuard guard(_Table::lock);
	ERR_FAIL_COND(configured);
	for (uint32_t i = 0; i < _Table::BUCKET_COUNT; i++) {
		_Table::buckets[i] = nullptr;
	}
	configured = true;
}

void StringName::cleanup() {
	MutexGuard guard(_Table::lock);

	const bool verbose = is_print_verbose_enabled();
	int lost = 0;
	for (uint32_t i = 0; i < _Table::BUCKET_COUNT; i++) {
		while (_Data *d = _Table::buckets[i]) {
			const uint32_t static_count = d->static_count.get();
			const uint32_t total = d->refcount.get();
			// References that were not taken by static holders were never
			// released.
			if (static_count != total) {
				lost++;
				if (verbose) {
					print_line(vformat("Orphan StringName: %s (static: %d, total: %d)", d->name, static_count, total));
				}
			}
			_Table::buckets[i] = d->next;
			if (d->next) {
				d->next->prev = nullptr;
			}
			_Table::pool.free(d);
		}
	}
	if (lost && verbose) {
		print_line(vformat("StringName: %d unclaimed string names at exit.", lost));
	}
	configured = false;
}

uint32_t StringName::get_empty_hash() {
	static const uint32_t empty_hash = String::hash("");
	return empty_hash;
}

StringName::_Data *StringName::_ref_data(_Data *p_data) {
	return p_data->refcount.ref() ? p_data : nullptr;
}

template <typename T>
StringName::_Data *StringName::_intern(const T &p_text, uint32_t p_hash, bool p_static) {
	MutexGuard guard(_Table::lock);
	const uint32_t idx = p_hash & _Table::BUCKET_MASK;

	for (_Data *d = _Table::buckets[idx]; d; d = d->next) {
		if (d->hash != p_hash || !(d->name == p_text)) {
			continue;
		}
		if (d->refcount.ref()) {
			if (p_static) {
				d->static_count.increment();
			}
			return d;
		}
		// Its last holder is releasing it and waits for the lock to unlink
		// it: make a fresh entry in front of it instead.
		break;
	}

	_Data *d = _Table::pool.alloc();
	ERR_FAIL_NULL_V(d, nullptr);
	if constexpr (std::is_same_v<T, String>) {
		d->name = p_text;
	} else {
		d->name.append_latin1(Span<char>(p_text, strlen(p_text)));
	}
	d->refcount.init();
	d->static_count.set(p_static ? 1 : 0);
	d->hash = p_hash;
	d->prev = nullptr;
	d->next = _Table::buckets[idx];
	if (d->next) {
		d->next->prev = d;
	}
	_Table::buckets[idx] = d;
	return d;
}

void StringName::unref() {
	ERR_FAIL_COND(!configured);

	if (_data && _data->refcount.unref()) {
		MutexGuard guard(_Table::lock);

		if (leak_reporting_enabled && _data->static_count.get() > 0) {
			ERR_PRINT(vformat("BUG: Unreferenced static string to 0: %s", _data->name));
		}
		if (_data->prev) {
			_data->prev->next = _data->next;
		} else {
			_Table::buckets[_data->hash & _Table::BUCKET_MASK] = _data->next;
		}
		if (_data->next) {
			_data->next->prev = _data->prev;
		}
		_Table::pool.free(_data);
	}
	_data = nullptr;
}

char32_t StringName::operator[](int p_index) const {
	if (_data) {
		return _data->name[p_index];
	}
	if (p_index != 0) [[unlikely]] {
		err_print_index_error(FUNCTION_STR, __FILE__, __LINE__, p_index, 0, "p_index", "0", "", false, true);
		err_flush_stdout();
		GENERATE_TRAP();
	}
	return 0;
}

bool StringName::operator==(const String &p_name) const {
	if (!_data) {
		return p_name.is_empty();
	}
	return _data->name == p_name;
}

bool StringName::operator==(const char *p_name) const {
	if (!_data) {
		return p_name == nullptr || p_name[0] == 0;
	}
	// A null text reads as '', which no entry holds.
	return p_name != nullptr && _data->name == p_name;
}

StringName &StringName::operator=(const StringName &p_name) {
	if (this == &p_name) {
		return *this;
	}
	unref();
	if (configured && p_name._data) {
		_data = _ref_data(p_name._data);
	}
	return *this;
}

StringName::StringName(const StringName &p_name) {
	ERR_FAIL_COND(!configured);
	if (p_name._data) {
		_data = _ref_data(p_name._data);
	}
}

StringName::StringName(const char *p_name, bool p_static) {
	ERR_FAIL_COND(!configured);
	if (p_name == nullptr || p_name[0] == 0) {
		return;
	}
	// Hashed outside the lock.
	_data = _intern(p_name, String::hash(p_name), p_static);
}

StringName::StringName(const String &p_name, bool p_static) {
	ERR_FAIL_COND(!configured);
	if (p_name.is_empty()) {
		return;
	}
	_data = _intern(p_name, p_name.hash(), p_static);
}
