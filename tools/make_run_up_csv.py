#!/usr/bin/env python3
"""Writes a run-up as dummy.csv for the simulated recorder: column 1 a tacho (1 during the first
half of each pulse period, 0 in the second, PULSES a turn), column 2 orders 1 to 3 of the rotation
with amplitudes 1.0, 0.5 and 0.25. The rpm rises linearly from RPM0 to RPM1 over SECONDS.

    tools/make_run_up_csv.py [--rate 1500] [--seconds 20] [--rpm0 600] [--rpm1 6000] [--pulses 4] FILE
"""
import argparse
import math


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("file")
    p.add_argument("--rate", type=float, default=1500.0, help="samples per second of the condition")
    p.add_argument("--seconds", type=float, default=20.0)
    p.add_argument("--rpm0", type=float, default=600.0)
    p.add_argument("--rpm1", type=float, default=6000.0)
    p.add_argument("--pulses", type=float, default=4.0, help="tacho pulses a turn")
    a = p.parse_args()
    amplitudes = (1.0, 0.5, 0.25)
    count = int(a.rate * a.seconds)
    with open(a.file, "w", newline="\r\n") as out:
        for i in range(count):
            t = i / a.rate
            turns = a.rpm0 / 60.0 * t + (a.rpm1 - a.rpm0) / 60.0 * t * t / (2.0 * a.seconds)
            phase = turns * a.pulses
            tacho = 1.0 if phase - math.floor(phase) < 0.5 else 0.0
            signal = sum(amp * math.sin(2.0 * math.pi * (k + 1) * turns) for k, amp in enumerate(amplitudes))
            out.write(f"{tacho:.1f},{signal:.6f}\n")


if __name__ == "__main__":
    main()
