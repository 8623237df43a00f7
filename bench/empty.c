// The empty C program, linked static against glibc: what a C library's start-up adds to the floor.
int main(void) { return 0; }
