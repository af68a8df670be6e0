// Entry point of the layer checks: a program that links every object of one
// layer and nothing above it, so a symbol the layer borrows from an upper
// layer is an undefined reference at build time. It is built, never run.
int main() { return 0; }
