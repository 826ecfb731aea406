#pragma once

// How the game classes bind their methods: each one with a declaration of
// its name and argument names, no default values, and flags 1 (the binding
// layer adds const and static as it tells the engine).

#include <velmor_cpp/core/class_db.h>
#include <velmor_cpp/core/method_bind.h>
#include <velmor_cpp/core/method_info.h>

namespace zentharo {

template <typename M>
void bind_game_method(const velmor::MethodDecl &p_decl, M p_method) {
	velmor::ClassDB::bind_methodfi(velmor::METHOD_FLAGS_DEFAULT, velmor::create_method_bind(p_method), p_decl, nullptr, 0);
}

} // namespace zentharo
