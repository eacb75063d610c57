// placeholder until the sound engine stand-in lands
