#pragma once

// An element type with a constructor and a destructor that counts its
// lifetimes, for checking that containers construct and destroy exactly the
// elements they hold.

namespace velmor_test {

struct Counted {
	static int constructed;
	static int copied;
	static int destroyed;

	static void reset_counts() { constructed = copied = destroyed = 0; }
	static int alive() { return constructed + copied - destroyed; }

	int value = -1;

	Counted() { constructed++; }
	explicit Counted(int p_value) :
			value(p_value) { constructed++; }
	Counted(const Counted &p_other) :
			value(p_other.value) { copied++; }
	Counted &operator=(const Counted &p_other) = default;
	~Counted() { destroyed++; }

	bool operator==(const Counted &p_other) const { return value == p_other.value; }
};

} // namespace velmor_test
