// placeholder until the render platform lands
