// Test entry point: the C locale, so "%4.2f" never prints a decimal comma.
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "C");
    unsetenv("KESTRIX_CPU_DUMP");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
