#include "core/variant/variant.h"

#include "core/templates/paged_allocator.h"

// The three pools are process-wide and built on first use, so a Variant
// made during another file's static initialisation finds its pool ready; each
// goes away after every object constructed before its first use, reporting
// blocks still in use at exit and keeping their pages.
namespace {
PagedAllocator<VariantPools::BucketSmall, true> &bucket_small() {
	static PagedAllocator<VariantPools::BucketSmall, true> pool(4096);
	return pool;
}

PagedAllocator<VariantPools::BucketMedium, true> &bucket_medium() {
	static PagedAllocator<VariantPools::BucketMedium, true> pool(4096);
	return pool;
}

PagedAllocator<VariantPools::BucketLarge, true> &bucket_large() {
	static PagedAllocator<VariantPools::BucketLarge, true> pool(4096);
	return pool;
}

// A pool hands out null only when the engine allocator failed (and has
// reported it); a Variant cannot hold a value without its block.
template <typename T>
void *checked_block(T *p_block) {
	CRASH_COND_MSG(p_block == nullptr, "Out of memory.");
	return p_block;
}
} // namespace

void *Variant::Pools::alloc_small() {
	return checked_block(bucket_small().alloc());
}

void *Variant::Pools::alloc_medium() {
	return checked_block(bucket_medium().alloc());
}

void *Variant::Pools::alloc_large() {
	return checked_block(bucket_large().alloc());
}

void Variant::Pools::free_small(void *p_block) {
	bucket_small().free(static_cast<VariantPools::BucketSmall *>(p_block));
}

void Variant::Pools::free_medium(void *p_block) {
	bucket_medium().free(static_cast<VariantPools::BucketMedium *>(p_block));
}

void Variant::Pools::free_large(void *p_block) {
	bucket_large().free(static_cast<VariantPools::BucketLarge *>(p_block));
}
