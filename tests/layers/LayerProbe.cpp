// Compiled with one layer's include path: the layer's own headers and those
// of the layers below must be found, the layers above must not.
#if !__has_include(REACHABLE)
#error "a header of this layer or a lower one is not found"
#endif
#if __has_include(UNREACHABLE)
#error "a header of a higher layer is found: an upward include would build"
#endif
int main() {}
