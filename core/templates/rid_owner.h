#pragma once

// Typed pools that own server-side objects and name them with RID handles.
// A handle is the object's slot index in its pool and the slot's validator;
// a lookup is one division, one remainder and one comparison, takes no lock
// and tells a stale handle (object freed, slot reused since) from a live one
// without reading freed memory.
//
// An object is created in one step (create_rid), or in two: a slot and its
// handle are reserved first (allocate_rid) and the element is constructed by
// a later initialize_rid, possibly on another thread. Thread-safe pools
// serialise their bookkeeping with a lock; plain pools take none.

#include "core/error/error_macros.h"
#include "core/os/memory.h"
#include "core/os/mutex.h"
#include "core/string/ustring.h"
#include "core/templates/local_vector.h"
#include "core/templates/rid.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <typeinfo>

// Base of every pool: owns the process-wide id counter from which all pools
// draw their validators, so a handle given to the wrong pool does not
// resolve there.
class RID_AllocBase {
	friend class RIDAllocTestAccess;

	// 1 at program start; only next_id changes it.
	static inline std::atomic<uint64_t> _base_id{ 1 };

protected:
	// The texts of the pool's reports, built here so that the template does
	// not pull in the value type.
	static String _element_limit_message(const char *p_description);
	static void _print_leak_line(uint32_t p_count, const char *p_description);

public:
	// Adds 1 to the counter in one atomic step and answers the new value.
	static uint64_t next_id() { return _base_id.fetch_add(1, std::memory_order_relaxed) + 1; }

	virtual ~RID_AllocBase() {}
};

// A pool of T. Made by its owner (a server, or a static object) and destroyed
// with it; elements never move while their handle lives.
// Threads: with THREAD_SAFE set, reservation, freeing, owns() and the
// listings run under the pool's lock; lookups and initialize_rid take no lock
// (the caller hands the handle over with its own synchronisation). Without
// it, the owner keeps the pool on one thread.
template <typename T, bool THREAD_SAFE = false>
class RID_Alloc : public RID_AllocBase {
	friend class RIDAllocTestAccess;

	// The element's storage followed by its validator word.
	struct Slot {
		alignas(T) uint8_t data[sizeof(T)];
		uint32_t validator;
	};

	// Chunks come from the engine allocator, which aligns blocks to 16.
	static_assert(alignof(Slot) <= 16, "RID_Alloc elements may not need more than 16-byte alignment.");

	// The validator word: free, reserved (bit 31 set over the validator) or
	// live (the validator alone).
	static constexpr uint32_t FREE_WORD = 0xFFFFFFFF;
	static constexpr uint32_t UNINITIALIZED_BIT = 0x80000000;
	static constexpr uint32_t VALIDATOR_MASK = 0x7FFFFFFF;

	Slot **_chunk_table = nullptr;
	uint32_t **_free_index_table = nullptr;
	uint32_t _elements_per_chunk = 1;
	// Written under the lock, read by lock-free lookups.
	std::atomic<uint32_t> _slot_count{ 0 };
	std::atomic<uint32_t> _used_count{ 0 };
	uint32_t _max_chunks = 0;
	const char *_type_description = nullptr;
	mutable Mutex _mutex;

	void _lock() const {
		if constexpr (THREAD_SAFE) {
			_mutex.lock();
		}
	}
	void _unlock() const {
		if constexpr (THREAD_SAFE) {
			_mutex.unlock();
		}
	}

	// Words are read without the lock while another thread may write a
	// neighbouring one; relaxed atomic access keeps that well defined.
	static uint32_t _load_word(const Slot &p_slot) {
		return std::atomic_ref<uint32_t>(const_cast<uint32_t &>(p_slot.validator)).load(std::memory_order_relaxed);
	}
	static void _store_word(Slot &p_slot, uint32_t p_word) {
		std::atomic_ref<uint32_t>(p_slot.validator).store(p_word, std::memory_order_relaxed);
	}

	Slot &_slot(uint32_t p_index) const {
		return _chunk_table[p_index / _elements_per_chunk][p_index % _elements_per_chunk];
	}

	// Adds chunk p_chunk; the lock is held. False when memory ran out (the
	// allocator has reported it); nothing stored is lost then.
	bool _add_chunk(uint32_t p_chunk) {
		const uint32_t per_chunk = _elements_per_chunk;
		if constexpr (!THREAD_SAFE) {
			// The tables grow by exactly one entry per chunk.
			Slot **chunks = static_cast<Slot **>(Memory::realloc_static(_chunk_table, sizeof(Slot *) * (p_chunk + 1), false));
			if (chunks == nullptr) {
				return false;
			}
			_chunk_table = chunks;
			uint32_t **free_indices = static_cast<uint32_t **>(Memory::realloc_static(_free_index_table, sizeof(uint32_t *) * (p_chunk + 1), false));
			if (free_indices == nullptr) {
				return false;
			}
			_free_index_table = free_indices;
		}
		Slot *chunk = static_cast<Slot *>(Memory::alloc_static(sizeof(Slot) * per_chunk, false));
		uint32_t *free_chunk = static_cast<uint32_t *>(Memory::alloc_static(sizeof(uint32_t) * per_chunk, false));
		if (chunk == nullptr || free_chunk == nullptr) {
			if (chunk != nullptr) {
				Memory::free_static(chunk, false);
			}
			if (free_chunk != nullptr) {
				Memory::free_static(free_chunk, false);
			}
			return false;
		}
		const uint32_t first = _slot_count.load(std::memory_order_relaxed);
		for (uint32_t i = 0; i < per_chunk; i++) {
			chunk[i].validator = FREE_WORD;
			free_chunk[i] = first + i;
		}
		_chunk_table[p_chunk] = chunk;
		_free_index_table[p_chunk] = free_chunk;
		// Published after the chunk is in place, for lock-free lookups.
		_slot_count.store(first + per_chunk, std::memory_order_release);
		return true;
	}

	RID _allocate_rid() {
		_lock();
		const uint32_t used = _used_count.load(std::memory_order_relaxed);
		const uint32_t slots = _slot_count.load(std::memory_order_relaxed);
		if (used == slots) {
			const uint32_t chunk = used / _elements_per_chunk;
			// A plain pool has no limit but the 32-bit slot index.
			const bool full = THREAD_SAFE ? chunk == _max_chunks : slots > UINT32_MAX - _elements_per_chunk;
			if (full) {
				_unlock();
				ERR_FAIL_V_MSG(RID(), _element_limit_message(_type_description));
			}
			if (!_add_chunk(chunk)) {
				_unlock();
				return RID();
			}
		}
		const uint32_t index = _free_index_table[used / _elements_per_chunk][used % _elements_per_chunk];
		const uint32_t validator = uint32_t(next_id() % 0x7FFFFFFF) + 1;
		_store_word(_slot(index), validator | UNINITIALIZED_BIT);
		_used_count.store(used + 1, std::memory_order_relaxed);
		_unlock();
		return RID::from_id(uint64_t(index) | (uint64_t(validator) << 32));
	}

public:
	// The element of a live handle; null for anything else. With
	// p_initialize it is the step of initialize_rid that marks a reserved
	// slot live.
	T *get_or_null(const RID &p_rid, bool p_initialize = false) {
		if (p_rid == RID()) {
			return nullptr;
		}
		const uint64_t id = p_rid.get_id();
		const uint32_t index = uint32_t(id & 0xFFFFFFFF);
		if (index >= _slot_count.load(std::memory_order_acquire)) {
			return nullptr;
		}
		const uint32_t validator = uint32_t(id >> 32);
		Slot &slot = _slot(index);
		const uint32_t word = _load_word(slot);
		if (p_initialize) {
			if (!(word & UNINITIALIZED_BIT)) {
				ERR_FAIL_V_MSG(nullptr, "Initializing already initialized RID");
			}
			if ((word & VALIDATOR_MASK) != (validator & VALIDATOR_MASK)) {
				ERR_FAIL_V_MSG(nullptr, "Attempting to initialize the wrong RID");
			}
			_store_word(slot, word & VALIDATOR_MASK);
		} else if (word & UNINITIALIZED_BIT) {
			if (word != FREE_WORD) {
				ERR_FAIL_V_MSG(nullptr, "Attempting to use an uninitialized RID");
			}
			return nullptr;
		} else if (word != validator) {
			return nullptr; // Stale: the slot was freed and reused since.
		}
		return reinterpret_cast<T *>(slot.data);
	}

private:
	// The handles of every allocated slot, in index order, handed to
	// p_write; at most p_limit of them. The lock is held.
	template <typename W>
	uint32_t _list_owned(uint32_t p_limit, W p_write) const {
		uint32_t written = 0;
		const uint32_t slots = _slot_count.load(std::memory_order_relaxed);
		for (uint32_t i = 0; i < slots && written < p_limit; i++) {
			const uint32_t word = _load_word(_slot(i));
			if (word != FREE_WORD) {
				p_write(RID::from_id(uint64_t(i) | (uint64_t(word) << 32)));
				written++;
			}
		}
		return written;
	}

public:
	// Reserves a slot and returns its handle; the element is constructed by
	// a later initialize_rid. The null handle when a thread-safe pool is full.
	RID allocate_rid() { return _allocate_rid(); }

	RID create_rid() {
		const RID rid = _allocate_rid();
		initialize_rid(rid);
		return rid;
	}

	RID create_rid(const T &p_value) {
		const RID rid = _allocate_rid();
		initialize_rid(rid, p_value);
		return rid;
	}

	void initialize_rid(const RID &p_rid) {
		T *mem = get_or_null(p_rid, true);
		ERR_FAIL_NULL(mem);
		::new (mem) T();
	}

	void initialize_rid(const RID &p_rid, const T &p_value) {
		T *mem = get_or_null(p_rid, true);
		ERR_FAIL_NULL(mem);
		::new (mem) T(p_value);
	}

	// Whether the handle names an allocated slot of this pool, initialised
	// or not.
	bool owns(const RID &p_rid) const {
		_lock();
		const uint64_t id = p_rid.get_id();
		const uint32_t index = uint32_t(id & 0xFFFFFFFF);
		bool owned = false;
		if (index < _slot_count.load(std::memory_order_relaxed)) {
			owned = (_load_word(_slot(index)) & VALIDATOR_MASK) == uint32_t(id >> 32);
		}
		_unlock();
		return owned;
	}

	void free(const RID &p_rid) {
		_lock();
		const uint64_t id = p_rid.get_id();
		const uint32_t index = uint32_t(id & 0xFFFFFFFF);
		if (index >= _slot_count.load(std::memory_order_relaxed)) {
			_unlock();
			ERR_FAIL();
		}
		Slot &slot = _slot(index);
		const uint32_t word = _load_word(slot);
		if (word & UNINITIALIZED_BIT) {
			_unlock();
			ERR_FAIL_MSG("Attempted to free an uninitialized or invalid RID");
		}
		if (word != uint32_t(id >> 32)) {
			_unlock();
			ERR_FAIL();
		}
		reinterpret_cast<T *>(slot.data)->~T();
		_store_word(slot, FREE_WORD);
		const uint32_t used = _used_count.load(std::memory_order_relaxed) - 1;
		_used_count.store(used, std::memory_order_relaxed);
		_free_index_table[used / _elements_per_chunk][used % _elements_per_chunk] = index;
		_unlock();
	}

	// The handles outstanding, read without the lock.
	uint32_t get_rid_count() const { return _used_count.load(std::memory_order_relaxed); }

	// The handles of all allocated slots, in index order. A reserved,
	// uninitialised slot is listed with bit 63 of its handle set.
	LocalVector<RID> collect_owned() const {
		LocalVector<RID> owned;
		_lock();
		_list_owned(UINT32_MAX, [&owned](const RID &p_rid) { owned.push_back(p_rid); });
		_unlock();
		return owned;
	}

	// The same handles written into the caller's array, at most p_capacity
	// of them, all under the lock: another thread reserving a slot after the
	// caller sized the array cannot make the copy run past it. Answers how
	// many were written.
	uint32_t copy_owned_to(RID *p_rids, uint32_t p_capacity) const {
		_lock();
		const uint32_t written = _list_owned(p_capacity, [&p_rids](const RID &p_rid) { *p_rids++ = p_rid; });
		_unlock();
		return written;
	}

	// Names the element type in the limit message and the leak line; the
	// text is not copied and must outlive the pool.
	void set_type_description(const char *p_type_description) { _type_description = p_type_description; }

	explicit RID_Alloc(uint32_t p_chunk_bytes = 65536, uint32_t p_max_elements = 262144) {
		_elements_per_chunk = sizeof(T) > p_chunk_bytes ? 1 : uint32_t(p_chunk_bytes / sizeof(T));
		if constexpr (THREAD_SAFE) {
			// The tables never move, so lock-free lookups can always read them.
			_max_chunks = p_max_elements / _elements_per_chunk + 1;
			_chunk_table = static_cast<Slot **>(Memory::alloc_static(sizeof(Slot *) * _max_chunks, false));
			_free_index_table = static_cast<uint32_t **>(Memory::alloc_static(sizeof(uint32_t *) * _max_chunks, false));
			if (_chunk_table == nullptr || _free_index_table == nullptr) {
				_max_chunks = 0; // Every reservation then reports the limit.
			}
		}
	}

	~RID_Alloc() override {
		const uint32_t used = _used_count.load(std::memory_order_relaxed);
		const uint32_t slots = _slot_count.load(std::memory_order_relaxed);
		if (used != 0) {
			_print_leak_line(used, _type_description != nullptr ? _type_description : typeid(T).name());
			for (uint32_t i = 0; i < slots; i++) {
				Slot &slot = _slot(i);
				if (!(slot.validator & UNINITIALIZED_BIT)) {
					reinterpret_cast<T *>(slot.data)->~T();
				}
			}
		}
		for (uint32_t k = 0; k < slots / _elements_per_chunk; k++) {
			Memory::free_static(_chunk_table[k], false);
			Memory::free_static(_free_index_table[k], false);
		}
		if (_chunk_table != nullptr) {
			Memory::free_static(_chunk_table, false);
		}
		if (_free_index_table != nullptr) {
			Memory::free_static(_free_index_table, false);
		}
	}

	RID_Alloc(const RID_Alloc &) = delete;
	RID_Alloc &operator=(const RID_Alloc &) = delete;
};

// A pool of pointers to objects that their server allocates and frees; the
// pool never deletes them. Made and destroyed with its owner; threads as
// RID_Alloc.
template <typename T, bool THREAD_SAFE = false>
class RID_PointerOwner {
	RID_Alloc<T *, THREAD_SAFE> _alloc;

public:
	RID allocate_rid() { return _alloc.allocate_rid(); }
	RID create_rid(T *p_ptr) { return _alloc.create_rid(p_ptr); }
	void initialize_rid(const RID &p_rid, T *p_ptr) { _alloc.initialize_rid(p_rid, p_ptr); }

	// The stored pointer, not the slot's address.
	T *get_or_null(const RID &p_rid) {
		T **ptr = _alloc.get_or_null(p_rid);
		return ptr != nullptr ? *ptr : nullptr;
	}

	// Stores another pointer under a live handle; the old object is left
	// alone.
	void replace(const RID &p_rid, T *p_new_ptr) {
		T **ptr = _alloc.get_or_null(p_rid);
		ERR_FAIL_NULL(ptr);
		*ptr = p_new_ptr;
	}

	bool owns(const RID &p_rid) const { return _alloc.owns(p_rid); }
	void free(const RID &p_rid) { _alloc.free(p_rid); }
	uint32_t get_rid_count() const { return _alloc.get_rid_count(); }
	LocalVector<RID> collect_owned() const { return _alloc.collect_owned(); }
	uint32_t copy_owned_to(RID *p_rids, uint32_t p_capacity) const { return _alloc.copy_owned_to(p_rids, p_capacity); }
	void set_type_description(const char *p_type_description) { _alloc.set_type_description(p_type_description); }

	explicit RID_PointerOwner(uint32_t p_chunk_bytes = 65536, uint32_t p_max_elements = 262144) :
			_alloc(p_chunk_bytes, p_max_elements) {}
};
