// placeholder until the JSON converter lands
