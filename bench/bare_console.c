/* The floor for the game's cost: a bare C program that reads the same replies and makes
 * the same line-by-line, flushed writes, with nothing checked. Written for the benchmark
 * only; it trusts its input. The benchmark checks that it prints what the game prints, the
 * closing pause's line (printed without waiting, as through a pipe) included. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int reply(void)
{
    int answer = 0;
    if (scanf("%d", &answer) != 1)
        exit(1);
    return answer;
}

int main(void)
{
    int n;
    printf("Enter the number N(no more 32767): \n");
    fflush(stdout);
    n = reply();
    if (n < 0 || n > 32767)
        return 1;

    unsigned char *prime_flags = malloc((size_t)n + 1);
    int *confirmed_primes = malloc(sizeof(int) * ((size_t)n + 1));
    int confirmed = 0;
    memset(prime_flags, 1, (size_t)n + 1);
    for (int q = 2; q <= n; ++q)
        if (prime_flags[q])
            for (int m = q * q; m <= n; m += q)
                prime_flags[m] = 0;

    for (int q = 2; q <= n; ++q) {
        if (!prime_flags[q])
            continue;
        printf("Dellitsya li zdumnnoe chislo na %d.Esli delitsya naghmite 1, Esli ne delitsya "
               "naghmite 0\n", q);
        fflush(stdout);
        if (reply() == 1)
            confirmed_primes[confirmed++] = q;
    }

    long long product = 1;
    for (int i = 0; i < confirmed; ++i)
        product *= confirmed_primes[i];
    for (int i = 0; i < confirmed; ++i) {
        const long long d = confirmed_primes[i];
        for (long long power = d * d; power <= 2147483647LL; power *= d) {
            printf("Dellitsya li zdumnnoe chislo na 1 %lldEsli delitsya naghmite 1, Esli ne "
                   "delitsya naghmite 0\n", power);
            fflush(stdout);
            if (reply() != 1)
                break;
            product *= d;
        }
    }
    printf("Zadumannoe chislo: %lld\n", product);
    printf("Press any key to continue . . .\n");
    fflush(stdout);
    free(prime_flags);
    free(confirmed_primes);
    return 0;
}
