// Placeholder until the first real benchmark lands.
#include <cstdio>
int main() { std::printf("bench harness ok\n"); return 0; }
