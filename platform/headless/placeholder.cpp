// The null platform: no window, no audio device, a virtual clock.
