#include "game_bind_signatures.h"

#include <string>

namespace velmor_test {

namespace {

void bind_signature(std::vector<velmor::MethodBind *> &r_binds, velmor::MethodBind *p_bind, uint32_t p_flags) {
	const std::string name = "s" + std::to_string(r_binds.size());
	r_binds.push_back(velmor::ClassDB::bind_methodfi(p_flags, p_bind, velmor::MethodDecl(name.c_str()), nullptr, 0));
}

} // namespace

std::vector<velmor::MethodBind *> bind_game_signatures() {
	std::vector<velmor::MethodBind *> binds;
#define VELMOR_BIND_T(...) bind_signature(binds, velmor::create_method_bind(&SignatureProbe::record<__VA_ARGS__>), velmor::METHOD_FLAGS_DEFAULT);
#define VELMOR_BIND_TC(...) bind_signature(binds, velmor::create_method_bind(&SignatureProbe::record_const<__VA_ARGS__>), velmor::METHOD_FLAGS_DEFAULT);
#define VELMOR_BIND_TR(...) bind_signature(binds, velmor::create_method_bind(&SignatureProbe::produce<__VA_ARGS__>), velmor::METHOD_FLAGS_DEFAULT);
#define VELMOR_BIND_TRC(...) bind_signature(binds, velmor::create_method_bind(&SignatureProbe::produce_const<__VA_ARGS__>), velmor::METHOD_FLAGS_DEFAULT);
#define VELMOR_BIND_TRS(...) bind_signature(binds, velmor::create_static_method_bind(SignatureProbe::get_class_static(), &SignatureProbe::produce_static<__VA_ARGS__>), 0);
	VELMOR_GAME_BIND_SIGNATURES(VELMOR_BIND_T, VELMOR_BIND_TC, VELMOR_BIND_TR, VELMOR_BIND_TRC, VELMOR_BIND_TRS)
#undef VELMOR_BIND_T
#undef VELMOR_BIND_TC
#undef VELMOR_BIND_TR
#undef VELMOR_BIND_TRC
#undef VELMOR_BIND_TRS
	return binds;
}

} // namespace velmor_test
