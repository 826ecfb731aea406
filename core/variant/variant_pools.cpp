#include "core/variant/variant.h"

#include "core/templates/paged_allocator.h"

// The three pools are process-wide objects built during static
// initialisation, in the order small, medium, large, so they go away in the
// reverse order after the program's main entry returns. A pool that still
// has blocks in use then reports it and keeps its pages.
namespace {
PagedAllocator<VariantPools::BucketSmall, true> bucket_small(4096);
PagedAllocator<VariantPools::BucketMedium, true> bucket_medium(4096);
PagedAllocator<VariantPools::BucketLarge, true> bucket_large(4096);

// A pool hands out null only when the engine allocator failed (and has
// reported it); a Variant cannot hold a value without its block.
template <typename T>
void *checked_block(T *p_block) {
	CRASH_COND_MSG(p_block == nullptr, "Out of memory.");
	return p_block;
}
} // namespace

void *Variant::Pools::alloc_small() {
	return checked_block(bucket_small.alloc());
}

void *Variant::Pools::alloc_medium() {
	return checked_block(bucket_medium.alloc());
}

void *Variant::Pools::alloc_large() {
	return checked_block(bucket_large.alloc());
}

void Variant::Pools::free_small(void *p_block) {
	bucket_small.free(static_cast<VariantPools::BucketSmall *>(p_block));
}

void Variant::Pools::free_medium(void *p_block) {
	bucket_medium.free(static_cast<VariantPools::BucketMedium *>(p_block));
}

void Variant::Pools::free_large(void *p_block) {
	bucket_large.free(static_cast<VariantPools::BucketLarge *>(p_block));
}
