#include <velmor_cpp/variant/char_string.h>

#include <velmor_cpp/core/error_macros.h>

#include <cstring>
#include <type_traits>

namespace velmor {

template <typename T>
void CharStringBase<T>::copy_from(const T *p_text) {
	if (p_text == nullptr || p_text[0] == 0) {
		_cowdata.resize(0);
		return;
	}

	int64_t length = 0;
	while (p_text[length] != 0) {
		length++;
	}

	const Error err = _cowdata.resize(length + 1);
	if (err != OK) {
		err_print_error("copy_from", __FILE__, __LINE__, "Condition \"err != OK\" is true.", "Failed to copy C-string.");
		return;
	}
	std::memmove(_cowdata.ptrw(), p_text, static_cast<size_t>(length + 1) * sizeof(T));
}

template <typename T>
CharStringBase<T> &CharStringBase<T>::operator+=(T p_char) {
	const int64_t length_before = length();
	if (_cowdata.resize(length_before + 2) != OK) {
		// The buffer's own report has been made; the string stays as it was.
		return *this;
	}
	T *elements = _cowdata.ptrw();
	elements[length_before] = p_char;
	elements[length_before + 1] = 0;
	return *this;
}

template <typename T>
bool CharStringBase<T>::operator<(const CharStringBase &p_other) const {
	if (size() <= 1) {
		return p_other.size() > 1;
	}
	const T *a = _cowdata.ptr();
	const T *b = p_other.size() > 0 ? p_other._cowdata.ptr() : _empty;
	typedef std::make_unsigned_t<T> Unit;
	for (int64_t i = 0;; i++) {
		const Unit x = static_cast<Unit>(a[i]);
		const Unit y = static_cast<Unit>(b[i]);
		if (x == 0 && y == 0) {
			return false;
		}
		if (x == 0) {
			return true;
		}
		if (y == 0) {
			return false;
		}
		if (x != y) {
			return x < y;
		}
	}
}

template class CharStringBase<char>;
template class CharStringBase<char16_t>;
template class CharStringBase<char32_t>;
template class CharStringBase<wchar_t>;

} // namespace velmor
